#pragma once
// The number of cores this process may run on: its CPU affinity (as taskset sets it), not the
// machine's count. At least 1.
namespace engine {
int UsableCores();
}
