// The factory for Blu-ray and AVCHD discs, which play by direct access only.
#pragma once

#include "ContentHandlers/Disc/DiscContentHandlerFactory.h"

class CQVPCBDContentHandlerFactory : public CDiscContentHandlerFactory
{
public:
    CQVPCBDContentHandlerFactory();

private:
    HRESULT CreateHandler(IQVPCMediaSource* pSource, IQVPCAdvancedContentHandler** ppHandler) override;
};
