namespace platform { int LayerVersion() { return 1; } }
