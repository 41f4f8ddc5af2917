// Takes Video CDs and Super Video CDs.
#pragma once

#include "ContentHandlers/Disc/DiscContentHandlerFactory.h"

class CQVPCSVCDContentHandlerFactory : public CDiscContentHandlerFactory
{
public:
    CQVPCSVCDContentHandlerFactory();

private:
    HRESULT CreateHandler(IQVPCMediaSource* pSource, IQVPCAdvancedContentHandler** ppHandler) override;
};
