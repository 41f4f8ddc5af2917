// Edits the topology of the EVR presenter wrapper: one chain, along output 0 of each node, that leads from the last
// source node through the effect transforms to the node of the presenter.
#pragma once

#include "Platform/Com/DirectShow.h"

// Makes the presenter the object of the node behind the source node. Comes before any effect is inserted.
HRESULT ReconnectToCustomPresenter(IMFTopology* pTopology, IUnknown* pCustomPresenterObj);

// Inserts the effect in front of the first transform with a greater type value, or else in front of the last node.
HRESULT InsertEffectTransform(IMFTopology* pTopology, IMFTransform* pEffect);

// Has the last effect of the chain that renders place the picture.
HRESULT SetStreamOutputRectOnRenderingPlugins(IMFGetService* pEvr, const MFVideoNormalizedRect& rcTargetN);
