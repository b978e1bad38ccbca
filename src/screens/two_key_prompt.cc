#include "screens/two_key_prompt.h"

#include <string>

#include "console/key_wait.h"
#include "console/text.h"

namespace routepik {

std::string AskTwoKeys(const std::string& first_key,
                       const std::string& second_key) {
  for (;;) {
    // An extended key keeps its leading character 0 when folded, so it can
    // never equal a one-letter key.
    const std::string key = UpperCase(WaitForKey());
    if (key == first_key || key == second_key) return key;
  }
}

}  // namespace routepik
