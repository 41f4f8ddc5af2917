#include "Platform/Com/Errors.h"

#include <new>
#include <stdexcept>

HRESULT HResultFromCaughtException() noexcept
{
    try
    {
        throw;
    }
    catch (const CAtlException& exception)
    {
        return exception.Code();
    }
    catch (const std::bad_alloc&)
    {
        return E_OUTOFMEMORY;
    }
    catch (const std::length_error&)
    {
        return E_OUTOFMEMORY;
    }
    catch (...)
    {
        return E_FAIL;
    }
}

HRESULT HResultFromLastError() noexcept
{
    const DWORD error = GetLastError();
    return error == ERROR_SUCCESS ? E_FAIL : HRESULT_FROM_WIN32(error);
}
