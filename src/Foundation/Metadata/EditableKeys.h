// The metadata keys that the metadata library can write back into a file. One that ends in "." stands for every name
// that begins with it.
#pragma once

#include "Outside/Ids/DataService.h"

#include <string_view>

namespace KyMetaData
{

// Three constants come from Ids/DataService.h and the rest are literals, so the views refer to
// storage that lasts as long as the program and the table needs no set-up at run time. The names
// are not sorted, so a lookup has to scan them. The twelve cover-art entries end in a dot:
// "QVDS.MetaData.CoverArtFrontImage." covers a key such as "QVDS.MetaData.CoverArtFrontImage.0",
// which a test for equality would miss. The others need that test for equality, since
// "QVDS.MetaData.Genre" taken as a prefix would also let in "QVDS.MetaData.GenreX". Rating and
// HeadwordList lie under "QVDS.UserData.", so no common "QVDS.MetaData." can be assumed.
inline constexpr std::wstring_view kEditableKeys[] = {
    mdCreator,
    mdTitle,
    mdAlbum,
    L"QVDS.MetaData.AlbumArtist",
    L"QVDS.MetaData.DiscNumber",
    L"QVDS.MetaData.Genre",
    L"QVDS.MetaData.Comment",
    L"QVDS.MetaData.Composer",
    L"QVDS.MetaData.Director",
    L"QVDS.MetaData.GracenoteFileID",
    L"QVDS.MetaData.GracenoteExtData",
    mdTrackNumber,
    L"QVDS.MetaData.ProductionYear",
    L"QVDS.MetaData.ReplayGainTrackGain",
    L"QVDS.MetaData.ReplayGainTrackPeak",
    L"QVDS.MetaData.ReplayGainAlbumGain",
    L"QVDS.MetaData.ReplayGainAlbumPeak",
    L"QVDS.MetaData.CoverArtFrontMimeType.",
    L"QVDS.MetaData.CoverArtFrontImage.",
    L"QVDS.MetaData.CoverArtFrontDescription.",
    L"QVDS.MetaData.CoverArtBackMimeType.",
    L"QVDS.MetaData.CoverArtBackImage.",
    L"QVDS.MetaData.CoverArtBackDescription.",
    L"QVDS.MetaData.CoverArtBookletMimeType.",
    L"QVDS.MetaData.CoverArtBookletImage.",
    L"QVDS.MetaData.CoverArtBookletDescription.",
    L"QVDS.MetaData.CoverArtOtherMimeType.",
    L"QVDS.MetaData.CoverArtOtherImage.",
    L"QVDS.MetaData.CoverArtOtherDescription.",
    L"QVDS.MetaData.Exif.ThumbnailFile",
    L"QVDS.MetaData.Exif.GPSLatitudeRef",
    L"QVDS.MetaData.Exif.GPSLatitude",
    L"QVDS.MetaData.Exif.GPSLongitudeRef",
    L"QVDS.MetaData.Exif.GPSLongitude",
    L"QVDS.MetaData.Exif.DateTimeOriginal",
    L"QVDS.MetaData.SubTitle",
    L"QVDS.MetaData.NumberOfTracks",
    L"QVDS.UserData.Rating",
    L"QVDS.MetaData.Summary",
    L"QVDS.MetaData.Subject",
    L"QVDS.MetaData.Producer",
    L"QVDS.MetaData.OfficialWWW",
    L"QVDS.MetaData.Studio",
    L"QVDS.MetaData.ReleaseDate",
    L"QVDS.UserData.HeadwordList",
    L"QVDS.MetaData.GPano.ProjectionType",
    L"QVDS.MetaData.GPano.CroppedAreaImageWidthPixels",
    L"QVDS.MetaData.GPano.CroppedAreaImageHeightPixels",
    L"QVDS.MetaData.GPano.FullPanoWidthPixels",
    L"QVDS.MetaData.GPano.FullPanoHeightPixels",
    L"QVDS.MetaData.GPano.CroppedAreaLeftPixels",
    L"QVDS.MetaData.GPano.CroppedAreaTopPixels",
};

} // namespace KyMetaData
