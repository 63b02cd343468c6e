/*
 * Holds the installed search in one atomic pointer shared by the whole program, without owning it.
 */
#include "scenes/ParSearch.h"

#include <atomic>

namespace cheesepot {
namespace {
std::atomic<ParSearch*> installed{nullptr};
}

void ParSearch::Install(ParSearch* search) { installed = search; }
ParSearch* ParSearch::Installed() { return installed; }

}  // namespace cheesepot
