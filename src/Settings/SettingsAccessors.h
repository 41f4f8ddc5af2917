// How a playback object gets its settings accessors and hears of changes to them.
#pragma once

#include "Public/SettingsAccessorRegistry.h"
#include "Settings/SettingsCallbacks.h"

// Creates the accessor of every group and registers it under the IID of its interface. One that cannot be created is
// left out.
void RegisterSettingsAccessors(IQVPCSettingsAccessorRegistry& registry);

// Connects the callback to every setting of an accessor that RegisterSettingsAccessors made, for as long as the result
// is held. Releasing the result waits for a change in progress, so never release it under a lock the callback takes.
[[nodiscard]] std::shared_ptr<CSettingsCallbackRegistration> ConnectSettingsCallback(IUnknown* pAccessor,
                                                                                     SettingChangedCallback callback);
