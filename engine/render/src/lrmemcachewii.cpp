/*
 * Takes an item out of its cache's linked list and resets its record; an item that belongs to no
 * cache is only marked as not loaded.
 */
#include "tarko/render/lrmemcache.h"

#include "tarko/platform/lplatform.h"

namespace Tarko_lib {

void lrMemCacheWII::Free(lrCacheIdWII* item) {
    lAssertReport(item->cache == this, "Free", "lrmemcachewii.cpp", 422, "item->cache == this");
    lAssertReport(item->loaded, "Free", "lrmemcachewii.cpp", 423, "item->loaded");
    item->cost = 0;
    item->loaded = false;
    item->address = 0;
    item->cache = nullptr;
    item->drawcall = 0xFFFFFFFFu;
    if (item->prev) item->prev->next = item->next;
    if (item->next) item->next->prev = item->prev;
    // An entry whose next is itself was the only one, so the list becomes empty.
    if (head == item) head = item->next != item ? item->next : nullptr;
    item->next = nullptr;
    item->prev = nullptr;
}

void lrCacheIdWII::Release() {
    vramptr = nullptr;
    if (cache) {
        cache->Free(this);
    } else {
        loaded = false;
    }
}

} // namespace Tarko_lib
