#include "ContentHandlers/Dvd/Selection/QVPCElementSelectionProviderDvd.h"

#include "ContentHandlers/Dvd/Selection/DvdStreams.h"
#include "ContentHandlers/Dvd/Selection/DvdTitles.h"

HRESULT CQVPCElementSelectionProviderDvd::CreateElementSelections(const FilterLookup& lookup)
{
    namespace Names = QVPC::ElementSelection;
    const CDvdNavigatorLink navigator(Bind(lookup));
    QV_PASS_FAILURE(Add<CDvdTitles>(Names::Titles, navigator));
    QV_PASS_FAILURE(Add<CDvdAudioStreams>(Names::AudioPrimary, navigator));
    QV_PASS_FAILURE(Add<CDvdSubpictureStreams>(Names::SubpicturePrimary, navigator));
    return Add<CDvdAngles>(Names::Angles, navigator);
}
