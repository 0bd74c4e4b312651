// placeholder until the stored-state module lands
