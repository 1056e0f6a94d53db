/*
 * Sets up the loading stage and registers the game scene that follows it. The addresses and the
 * network check are settled first; then the initializer gets its modules, ads and music, and the
 * loading screen gets the initializer and a remote config handler. BuildGameScene runs later as
 * the registered scene's step and uses the services and music prepared here.
 */
#include "app/LoadingScene.h"

#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "startup/AdsManager.h"
#include "startup/AnalyticsModules.h"
#include "startup/GameLoading.h"
#include "startup/Initializer.h"
#include "startup/RemoteConfigHandler.h"
#include "startup/NetworkCheck.h"
#include "startup/SystemMessage.h"
#include "engine/platform/Files.h"

namespace app {

void BuildLoadingScene(const LoadingOptions& o, const GameSceneOptions& sceneOptions,
                       std::shared_ptr<const GameContent> content) {
  std::string probe = o.probeUrl.empty() ? o.settings.probeUrl : o.probeUrl;
  // A headless run needs more than the others: with an address from the settings alone the check
  // stays off, with one from the command line it can run. Offline turns it off whatever else is
  // set.
  bool check = !o.offline && o.settings.checkNetworkConnection && !probe.empty() && (!o.headless || !o.probeUrl.empty());
  std::string configUrl = o.configUrl.empty() ? o.settings.configUrl : o.configUrl;

  engine::SceneDefinition game;
  // Captured by value, as the step runs after this function has returned. The shared pointer also
  // keeps the content alive for the init modules below, which hold bare references to it.
  game.steps.push_back([sceneOptions, content](engine::Scene&) {
    GameSceneHandles handles;
    std::string error;
    if (!BuildGameScene(sceneOptions, *content, handles, &error)) engine::Log::Error("[Loading]: " + error);
  });
  engine::Runtime::Get().scenes().Register("Game", std::move(game));

  startup::AnalyticsModules::Add<startup::EventLogModule>(engine::DataDirectory::File(startup::EventLogModule::FILE_NAME));

  auto* host = engine::GameObject::Create("[INITIALIZER]");
  auto* init = host->Add<startup::Initializer>();
  init->initSettings = GameModules(*content, check ? probe : "");
  init->systemMessage = startup::SystemMessage::Build();
  auto* sdk = host->Add<startup::SDKInitializer>();
  sdk->behaviors.push_back(std::make_shared<startup::MonetizationBehavior>(GameMonetization(sceneOptions)));
  sdk->tasksBehaviors.push_back(std::make_shared<startup::UMPTaskBehavior>());
  sdk->tasksBehaviors.push_back(std::make_shared<startup::ATTTaskBehavior>());
  init->sdkInitializer = sdk;
  // Placed under the initializer's object and given to it, so BuildGameScene finds a source there
  // and adds no second one.
  init->globalMusicSource = MakeMusic(host);
  startup::NetworkCheckPopup::forceCheck = o.settings.forceNetworkCheck;

  auto* loadingObj = engine::GameObject::Create("[GAME LOADING]");
  auto* loading = loadingObj->Add<startup::GameLoading>();
  loading->initializer = init;
  loading->loadingGraphics = startup::LoadingGraphics::Build();
  loading->useManualControl = o.settings.useManualControl;
  loading->checkNetworkConnection = check;
  loading->probeUrl = probe;
  // Asked with the address left after the command line had its say, not with the one in the
  // settings.
  startup::Connectivity::networkRequired = o.settings.NeedsNetwork(configUrl);
  if (o.offline) startup::Connectivity::SetPlayingOffline(true);
  if (configUrl.empty()) {
    loading->remoteConfigHandler = std::make_unique<startup::RemoteConfigDebugHandler>(o.settings.debugConfig);
  } else {
    loading->remoteConfigHandler = std::make_unique<startup::RemoteConfigHttpHandler>(configUrl, o.settings.debugConfig);
    if (o.offline) loading->remoteConfigHandler->Offline();  // offline sends nothing at all
  }
}

}  // namespace app
