// libFuzzer target: the remote configuration cutter and the records read from its pieces take
// any text from the network without a crash, a leak or undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <string>

#include "startup/RemoteConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  auto pieces = startup::RemoteConfigController::Cut(text);
  for (auto& [key, piece] : pieces) {
    // Each piece is an object as the text had it: it starts and ends with its braces.
    if (piece.size() < 2 || piece.front() != '{' || piece.back() != '}') __builtin_trap();
    if (text.find(piece) == std::string::npos) __builtin_trap();
  }
  engine::Log::SetPrintLevel(engine::LogLevel::Error);
  startup::RemoteConfigController::Init(text);
  (void)startup::RemoteConfigController::TryGetConfig<startup::LivesRemoteConfigData>("lives");
  (void)startup::RemoteConfigController::TryGetConfig<startup::PowerUpsRemoteConfigData>("powerUps");
  (void)startup::RemoteConfigController::TryGetConfig<startup::AdsRemoteConfigData>("ads");
  (void)startup::RemoteConfigController::TryGetConfig<startup::CurrencyRemoteConfigData>("currencies");
  startup::RemoteConfigController::UnloadStatic();
  return 0;
}
