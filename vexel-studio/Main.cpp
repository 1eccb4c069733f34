// vexel-studio: the configuration program of the full-size controller.
int main()
{
    return 0;
}
