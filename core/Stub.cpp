namespace a480c { int Stub() { return 1; } }
