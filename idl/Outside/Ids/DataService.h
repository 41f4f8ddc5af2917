// The names by which the data service knows its accessors, metadata keys and property types.
#pragma once

inline constexpr wchar_t QVDS_ACCESSOR_BASICINFO[] = L"QVDS.Accessor.BasicInfo";
inline constexpr wchar_t QVDS_ACCESSOR_CREATESTREAM[] = L"QVDS.Accessor.CreateStream";
inline constexpr wchar_t QVDS_ACCESSOR_DIRECTORY[] = L"QVDS.Accessor.Directory";
inline constexpr wchar_t QVDS_ACCESSOR_GETOBJECTMEDIATYPE[] = L"QVDS.Accessor.GetObjectMediaType";
inline constexpr wchar_t QVDS_ACCESSOR_GETOBJECTMETADATA[] = L"QVDS.Accessor.GetObjectMetaData";
inline constexpr wchar_t QVDS_ACCESSOR_GETPARENTINFOFORURI[] = L"QVDS.Accessor.GetParentInfoForUri";
inline constexpr wchar_t QVDS_ACCESSOR_SOURCEINFO[] = L"QVDS.Accessor.SourceInfo";

// Keys of the object as a whole. The duration is in seconds.
inline constexpr wchar_t mdAlbum[] = L"QVDS.MetaData.Album";
inline constexpr wchar_t mdContainerFormat[] = L"QVDS.MetaData.ContainerFormat";
inline constexpr wchar_t mdCreator[] = L"QVDS.MetaData.Creator";
inline constexpr wchar_t mdDuration[] = L"QVDS.MetaData.Duration";
inline constexpr wchar_t mdIsDirectory[] = L"QVDS.MetaData.IsDirectory";
inline constexpr wchar_t mdMimeType[] = L"QVDS.MetaData.MimeType";
inline constexpr wchar_t mdOriginalUri[] = L"QVDS.MetaData.OriginalURI";
inline constexpr wchar_t mdTitle[] = L"QVDS.MetaData.Title";
inline constexpr wchar_t mdTrackNumber[] = L"QVDS.MetaData.TrackNumber";

// Keys of one stream. The sample size is in bits.
inline constexpr wchar_t mdNumberOfChannels[] = L"QVDS.MetaData.NumberOfChannels";
inline constexpr wchar_t mdResolution[] = L"QVDS.MetaData.Resolution";
inline constexpr wchar_t mdSampleSize[] = L"QVDS.MetaData.SampleSize";
inline constexpr wchar_t mdSamplingRate[] = L"QVDS.MetaData.SamplingRate";
inline constexpr wchar_t mdStreamFormat[] = L"QVDS.MetaData.StreamFormat";
inline constexpr wchar_t mdStreamType[] = L"QVDS.MetaData.StreamType";

inline constexpr wchar_t QVCF_PVT_LONG[] = L"QVCF.PVT.Long";
inline constexpr wchar_t QVCF_PVT_STRING[] = L"QVCF.PVT.String";
