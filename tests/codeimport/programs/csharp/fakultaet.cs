using System;

class Fakultaet
{
    static void Main()
    {
        int n = int.Parse(Console.ReadLine());
        long f = 1;
        int i = 1;
        do
        {
            f = f * i;
            i++;
        } while (i <= n);
        Console.WriteLine(n + "! = " + f);
    }
}
