// Removed once the engine's first sources land.
