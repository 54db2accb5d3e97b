// The audio module's registration: its classes register through the class
// table; the module interface and its player-loop slots come with the
// listener, the sources and the script bindings.

void RegisterModule_Audio()
{
}
