using System;

class Mix
{
    static int Ggt(int a, int b)
    {
        while (b != 0)
        {
            int r = a % b;
            a = b;
            b = r;
        }
        return a;
    }

    static void Zeige(int z)
    {
        Console.WriteLine("Zahl " + z);
    }

    static void Main()
    {
        int n = int.Parse(Console.ReadLine());
        int[] zahlen = { 12, 18, 27, 30 };
        foreach (int z in zahlen)
        {
            if (z % 2 == 0 && z > n)
            {
                Console.WriteLine(z + " gerade");
            }
            else if (z % 3 == 0 || !(z < 100))
            {
                Console.WriteLine(z + " durch 3");
            }
            else
            {
                Zeige(z);
            }
        }
        int k = 0;
        while (k < zahlen.Length - 1)
        {
            Console.WriteLine("ggt " + k + ": " + Ggt(zahlen[k], zahlen[k + 1]));
            k += 1;
        }
        for (int j = 10; j > 0; j -= 3)
        {
            Console.WriteLine(j / 2);
        }
    }
}
