// Applies the balance and the amplification to a graph. A graph without a filter for them is no failure.
#pragma once

#include "ContentHandlerBase/FilterInterfaceCache.h"

// The value for IBasicAudio of a balance from -1 (left) to 1 (right): the far side falls by 10 dB for each halving.
double BalanceToLevel(double dblBalance);

void ApplyBalance(IGraphBuilder* pGraph, double dblBalance);
void ApplyAmpFactor(CFilterInterfaceCache& filters, double dblFactor);
