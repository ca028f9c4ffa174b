// Device library.
