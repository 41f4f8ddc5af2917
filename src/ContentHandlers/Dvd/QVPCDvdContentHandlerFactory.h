// Creates the handler for a DVD: the direct-access one when the source asks for it, else the one with a navigator.
#pragma once

#include "ContentHandlers/Disc/DiscContentHandlerFactory.h"

class CQVPCDvdContentHandlerFactory : public CDiscContentHandlerFactory
{
public:
    CQVPCDvdContentHandlerFactory();

private:
    HRESULT CreateHandler(IQVPCMediaSource* pSource, IQVPCAdvancedContentHandler** ppHandler) override;
};
