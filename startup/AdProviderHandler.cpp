/*
 * Holds what the ad providers share: the link to the settings, the wrapper that records whether
 * initialization succeeded, and the delayed retry of failed loads.
 */
#include "startup/AdProviderHandler.h"

#include <cmath>

#include "core/tween/Tween.h"
#include "engine/platform/Log.h"
#include "startup/AdsManager.h"

namespace startup {

using engine::Log;

// The handler does not own the settings; adsSettings points inside the same object, which must
// outlive the handler's use of it.
void AdProviderHandler::LinkSettings(MonetizationSettings* m) {
  monetizationSettings = m;
  adsSettings = m ? &m->adsSettings : nullptr;
}

void AdProviderHandler::InitAsync(std::function<void()> done) {
  // The lambda captures this, so the handler must live until the provider answers. The flag is set
  // before done, which may use the provider right away.
  InitProviderAsync([this, done = std::move(done)](bool ok) {
    IsInitialized = ok;
    if (done) done();
  });
}

void AdProviderHandler::HandleAdLoadFailure(AdType adType, const std::string& errorMessage, int& retryAttempt,
                                            std::function<void()> retryAction) {
  if (Monetization::VerboseLogging())
    Log::Error("[AdsManager]: " + AdTypeName(adType) + " failed to load with error: " + errorMessage);
  // The caller's counter is raised before the test and sets the wait: a count that reaches 3 waits
  // 2^3 = 8 s. It is not reset here.
  int n = ++retryAttempt;
  if (n <= AdsManager::MAX_RETRY_ATTEMPTS) {
    core::Tween::DelayedCall(static_cast<float>(std::pow(2.0, n)), std::move(retryAction), true);
  } else {
    Log::Error("[AdsManager]: " + AdTypeName(adType) + " failed after " + std::to_string(AdsManager::MAX_RETRY_ATTEMPTS) +
               " retries.");
  }
}

}  // namespace startup
