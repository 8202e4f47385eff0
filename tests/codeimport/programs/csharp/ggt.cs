using System;

class Ggt
{
    static void Main()
    {
        int a = int.Parse(Console.ReadLine());
        int b = Convert.ToInt32(Console.ReadLine());
        while (b != 0)
        {
            int r = a % b;
            a = b;
            b = r;
        }
        Console.WriteLine(a);
    }
}
