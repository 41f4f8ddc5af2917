// Takes the discs that have audio tracks.
#pragma once

#include "ContentHandlers/Disc/DiscContentHandlerFactory.h"

class CQVPCAudioCDContentHandlerFactory : public CDiscContentHandlerFactory
{
public:
    CQVPCAudioCDContentHandlerFactory();

private:
    HRESULT CreateHandler(IQVPCMediaSource* pSource, IQVPCAdvancedContentHandler** ppHandler) override;
};
