// fuzz_pipl: the simulated host's property-list reader and its acceptance
// check on arbitrary bytes (a plug-in file is outside input to a host).
// Whatever it accepts is whole: every property's data lies within the
// input, padded to 4 bytes, and every reading of it stays inside.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fxhost/pipl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<fxhost::PiplProperty> props;
  std::string error;
  if (!fxhost::ParsePipl(data, size, &props, &error)) {
    if (!props.empty() || error.empty()) std::abort();
    return 0;
  }
  size_t total = 10;
  for (const fxhost::PiplProperty& p : props) {
    if (p.data.size() % 4 != 0 || p.vendor.size() != 4 || p.key.size() != 4) std::abort();
    total += 16 + p.data.size();
    if (p.AsPascal().size() >= p.data.size() + (p.data.empty() ? 1 : 0)) std::abort();
    if (p.AsCString().size() > p.data.size()) std::abort();
    (void)p.AsVersion();
    (void)p.AsFourCC();
  }
  if (total > size) std::abort();
  std::string reason;
  if (fxhost::AcceptPlugin(props, &reason) != reason.empty()) std::abort();
  return 0;
}
