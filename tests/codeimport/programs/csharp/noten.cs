using System;

class Noten
{
    static void Main()
    {
        int note = int.Parse(Console.ReadLine());
        switch (note)
        {
            case 1:
            case 2:
                Console.WriteLine("gut");
                break;
            case 3:
            case 4:
                Console.WriteLine("befriedigend");
                break;
            case 5:
                Console.WriteLine("mangelhaft");
                break;
            default:
                Console.WriteLine("ungenügend");
                break;
        }
    }
}
