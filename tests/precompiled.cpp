// The object that carries the test programs' shared precompiled header
// (cmake/LvCommon.cmake); it has no code of its own.
