/*
 * Signs the factory up for both disc types and both source types, and makes the same handler class
 * for each of them, as CreateHandler ignores the source.
 */
#include "ContentHandlers/VideoCD/QVPCSVCDContentHandlerFactory.h"

#include "ContentHandlers/VideoCD/QVPCSVCDContentHandler.h"
#include "Public/Ids/SourceTypes.h"

CQVPCSVCDContentHandlerFactory::CQVPCSVCDContentHandlerFactory()
    : CDiscContentHandlerFactory({.discTypes = {QVPC_DISC_VCD, QVPC_DISC_SVCD},
                                  .sourceTypes = {QVPC::SourceType::VCD, QVPC::SourceType::SVCD}})
{
}

HRESULT CQVPCSVCDContentHandlerFactory::CreateHandler(IQVPCMediaSource*, IQVPCAdvancedContentHandler** ppHandler)
{
    return CreateComObjectAs<CQVPCSVCDContentHandler>(ppHandler);
}
