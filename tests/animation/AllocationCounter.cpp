// This test program counts its allocations with the routine tests' counter.
#include "../routine/AllocationCounter.cpp"
