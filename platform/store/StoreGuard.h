// The boundary of every exported operation of the store: what is thrown inside becomes a code.
#pragma once
#include "StoreResults.h"
#include <new>

template <class F>
int StoreGuarded(F body)
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return STORE_E_NO_MEMORY;
    } catch (...) {
        return STORE_E_INTERNAL;
    }
}
