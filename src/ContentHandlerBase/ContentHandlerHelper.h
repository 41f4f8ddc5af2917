// Small steps of graph building and of arithmetic that several parts of the engine and the handlers share.
#pragma once

#include "Platform/Com/Com.h"
#include "Platform/Com/DirectShow.h"

namespace CHH
{

// These two put a filter behind a pin and hand back its output pin. After a failure the filter stays in the graph.
HRESULT AddAudioSampleGrabber(IGraphBuilder* pGraph, IPin* pPin, IPin** ppOutputPin);
HRESULT AppendTransformFilter(IGraphBuilder* pGraph, IPin* pPin, REFCLSID clsid, const wchar_t* pszName,
                              IPin** ppOutputPin, IBaseFilter** ppFilter = nullptr);

// True when a developer at the logging host has agreed to be asked before the default choices are made.
bool LogCanOverrideSettingsByQuery(bool bNeverAsk = false);

// Unlike std::clamp, defined also when the limits are the wrong way round, as a driver may report them.
double Clamp(double dblValue, double dblMinimum, double dblMaximum);

} // namespace CHH

// The parabola through three points, at x; 0.0 when two of the points share their x.
double SquareInterpolation(double x1, double y1, double x2, double y2, double x3, double y3, double x);
