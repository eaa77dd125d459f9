// The allocation counter of the arena benchmark, built into this one too.
#include "../arena/AllocationCounter.cpp"
