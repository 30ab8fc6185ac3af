# The benchmark program's sources. A new file goes here: the build refuses one that no list
# names.
set(CRAFTER_BENCH_SOURCES
  bench/AllocationCounter.cpp
  bench/AutosaveBench.cpp
  bench/BackupBench.cpp
  bench/BenchSupport.cpp
  bench/BotRunBench.cpp
  bench/FrameBench.cpp
  bench/LateGameOnDisk.cpp
  bench/Main.cpp
  bench/ManyGeneratorsBench.cpp
  bench/OfflineProgressBench.cpp
  bench/SignalBench.cpp
  bench/StartupBench.cpp
  bench/StepFloor.cpp
)
