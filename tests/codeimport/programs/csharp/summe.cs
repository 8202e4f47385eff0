using System;

class Summe
{
    static void Main()
    {
        int n = int.Parse(Console.ReadLine());
        int summe = 0;
        for (int i = 1; i <= n; i++)
        {
            summe += i;
        }
        Console.WriteLine("Summe: " + summe);
    }
}
