// Waits for one of two keys.
#ifndef ROUTEPIK_SCREENS_TWO_KEY_PROMPT_H_
#define ROUTEPIK_SCREENS_TWO_KEY_PROMPT_H_

#include <string>

namespace routepik {

// Returns the key pressed, folded to upper case: always first_key or
// second_key. Everything else is ignored silently; writes nothing.
std::string AskTwoKeys(const std::string& first_key,
                       const std::string& second_key);

}  // namespace routepik

#endif  // ROUTEPIK_SCREENS_TWO_KEY_PROMPT_H_
