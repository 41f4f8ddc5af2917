// What the companion's services have in common.
#pragma once

#include "Platform/Com/Com.h"
#include "Platform/Com/FreeThreadedObject.h"
#include "RuntimeLogger/ErrorDescriptions.h"
#include "RuntimeLogger/Log.h"
#include "RuntimeLogger/StringManager.h"

// A method of an outside interface whose meaning is not known here.
#define QV_RESERVED_SLOT(number)                                                                                       \
    STDMETHODIMP Reserved##number() override                                                                           \
    {                                                                                                                  \
        return E_NOTIMPL;                                                                                              \
    }

// Checks an out pointer and empties what it points at, so that a failure leaves nothing undefined behind.
#define QV_CLEAR_OUT(pointer)                                                                                          \
    QV_RETURN_IF_NULL_OUT(pointer);                                                                                    \
    *(pointer) = {}
