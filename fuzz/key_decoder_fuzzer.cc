// Terminal input bytes through the key decoder: every key text that comes
// out is one character, or character 0 and one scan code.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "host/terminal/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  routepik::KeyDecoder decoder;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The first byte chooses where the input is cut, as reads split it.
  size_t step = size ? (data[0] % 7) + 1 : 1;
  for (size_t i = 0; i < bytes.size(); i += step) {
    decoder.Feed(bytes.substr(i, step));
    while (decoder.HasKey()) {
      std::string key = decoder.NextKey();
      if (key.empty() || key.size() > 2 || (key.size() == 2 && key[0] != 0)) {
        std::abort();
      }
    }
  }
  decoder.Flush();
  while (decoder.HasKey()) {
    if (decoder.NextKey().size() > 2) std::abort();
  }
  if (decoder.EscPending()) std::abort();
  return 0;
}
