// The graph-building functions in one include.
//
// They keep no state. An out pointer is tested first (E_POINTER) and cleared, an interface handed out carries one
// reference for the caller, a search that finds nothing answers E_FAIL, and MEDIATYPE_NULL matches every type.
#pragma once

#include "Helper/Decoding/AudioDecodeChain.h"
#include "Helper/Decoding/DecoderFlags.h"
#include "Helper/Decoding/VideoDecodeChain.h"
#include "Helper/Graph/Connections.h"
#include "Helper/Graph/Enumerators.h"
#include "Helper/Graph/FilterConfigurationCallback.h"
#include "Helper/Graph/Filters.h"
#include "Helper/Graph/GraphDescription.h"
#include "Helper/Graph/GraphMaintenance.h"
#include "Helper/Graph/NewGraph.h"
#include "Helper/Graph/PinList.h"
#include "Helper/Graph/PinSearch.h"
#include "Helper/Graph/Pins.h"
#include "Helper/Sources/SourceChoice.h"
