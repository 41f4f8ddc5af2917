// The host framework's settings container. The playback object only needs it to exist.
#pragma once

#include "Outside/SharedSettingsContainer.h"
#include "Platform/Com/Com.h"

class CSharedSettingsContainer : public CComObjectRootEx<CComMultiThreadModel>, public ISharedSettingsContainer
{
public:
    BEGIN_COM_MAP(CSharedSettingsContainer)
        COM_INTERFACE_ENTRY(ISharedSettingsContainer)
    END_COM_MAP()
};
