namespace sim { int SimVersion() { return 1; } }
