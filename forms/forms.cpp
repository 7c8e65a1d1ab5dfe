// The form resources live in the Qt resource of this library.
