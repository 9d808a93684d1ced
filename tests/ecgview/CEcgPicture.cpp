#include "CEcgPicture.h"

#include <unordered_map>

DWORD CEcgPicture::Dominant() const
{
    std::unordered_map<DWORD, int> counts;
    DWORD best = 0;
    int nBest = -1;
    for (DWORD p : px)
        if (++counts[p] > nBest) {
            nBest = counts[p];
            best = p;
        }
    return best;
}
