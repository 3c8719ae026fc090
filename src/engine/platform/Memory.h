#pragma once
// How the process's heap is kept: called once at the start of a program, before any thread starts.

namespace engine {

/// One malloc arena for every thread. The C library gives each thread that allocates its own arena
/// and keeps what is freed there for that thread; the clip synthesis at start-up (a thread per clip)
/// and the rasteriser's threads would otherwise each keep megabytes of freed memory resident.
void UseOneHeapArena();

}  // namespace engine
