// The methods of IBasicVideo2 that a fake leaves unused when it only tells the size and the proportions of its video
// and perhaps copies its picture out (GetVideoSize, GetPreferredAspectRatio and GetCurrentImage, which it defines).
#pragma once

#include "Support/RecordingFilter.h"

// Name is pasted onto both prefixes, so SourceLeft yields put_SourceLeft(LONG) and
// get_SourceLeft(LONG*). It fits only properties whose type is LONG; those of another type are
// written out in the list below.
#define UNUSED_BASIC_VIDEO_PROPERTY(Name) UNUSED_METHOD(put_##Name, LONG) UNUSED_METHOD(get_##Name, LONG*)
// Twelve methods for one rectangle: a put and a get for each of its four sides, then the four that
// treat it as a whole. With Source these include SetSourcePosition, SetDefaultSourcePosition and
// IsUsingDefaultSource, which alone of those four does not end in Position.
#define UNUSED_BASIC_VIDEO_RECTANGLE(Name)                                                                             \
    UNUSED_BASIC_VIDEO_PROPERTY(Name##Left)                                                                            \
    UNUSED_BASIC_VIDEO_PROPERTY(Name##Top)                                                                             \
    UNUSED_BASIC_VIDEO_PROPERTY(Name##Width) UNUSED_BASIC_VIDEO_PROPERTY(Name##Height)                                 \
        UNUSED_METHOD(Set##Name##Position, LONG, LONG, LONG, LONG)                                                     \
            UNUSED_METHOD(Get##Name##Position, LONG*, LONG*, LONG*, LONG*) UNUSED_METHOD(SetDefault##Name##Position)   \
                UNUSED_METHOD(IsUsingDefault##Name)
// Goes into the body of a class that implements IBasicVideo2. The first four methods are those of
// IDispatch, from which the interface derives. The class must not declare any method of this list
// again, and it stays abstract until it defines the three that the list leaves out, as well as
// those of IUnknown.
#define UNUSED_BASIC_VIDEO_METHODS                                                                                     \
    UNUSED_METHOD(GetTypeInfoCount, UINT*)                                                                             \
    UNUSED_METHOD(GetTypeInfo, UINT, LCID, ITypeInfo**)                                                                \
    UNUSED_METHOD(GetIDsOfNames, REFIID, LPOLESTR*, UINT, LCID, DISPID*)                                               \
    UNUSED_METHOD(Invoke, DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*)                        \
    UNUSED_BASIC_VIDEO_RECTANGLE(Source)                                                                               \
    UNUSED_BASIC_VIDEO_RECTANGLE(Destination)                                                                          \
    UNUSED_METHOD(get_AvgTimePerFrame, REFTIME*)                                                                       \
    UNUSED_METHOD(get_BitRate, LONG*)                                                                                  \
    UNUSED_METHOD(get_BitErrorRate, LONG*)                                                                             \
    UNUSED_METHOD(get_VideoWidth, LONG*)                                                                               \
    UNUSED_METHOD(get_VideoHeight, LONG*)                                                                              \
    UNUSED_METHOD(GetVideoPaletteEntries, LONG, LONG, LONG*, LONG*)
