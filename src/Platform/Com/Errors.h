// Turns exceptions and Windows errors into HRESULTs.
#pragma once

#include "Platform/Com/Win32.h"

#include <exception>

// A failure that has to leave a function which cannot return an HRESULT.
class CAtlException : public std::exception
{
public:
    explicit CAtlException(HRESULT hr) : m_hr(hr) {}
    HRESULT Code() const { return m_hr; }

private:
    HRESULT m_hr;
};

// Only valid inside a catch block.
HRESULT HResultFromCaughtException() noexcept;

// Always a failure, even when the call that failed set no error code.
HRESULT HResultFromLastError() noexcept;

// The guard of a COM boundary:  STDMETHODIMP CThing::Do() try { ... } QV_CATCH_RETURN()
#define QV_CATCH_RETURN()                                                                                              \
    catch (...)                                                                                                        \
    {                                                                                                                  \
        return HResultFromCaughtException();                                                                           \
    }
