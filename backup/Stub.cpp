namespace a480bu { int Stub() { return 1; } }
