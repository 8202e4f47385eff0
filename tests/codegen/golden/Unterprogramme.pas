// Hauptprogramm
// Aus dem Struktogramm „Hauptprogramm“ erzeugt.

program Unterprogramme;

{$mode objfpc}{$H+}
// Konstanten mit Komma in double, wie das Struktogramm sie liest.
{$MINFPCONSTPREC 64}

uses
    SysUtils;

procedure SetUp;
begin
    FormatSettings.DecimalSeparator := '.';
end;

function quadrat(x: Int64): Int64; forward;
procedure zeige(name: AnsiString; n: Int64); forward;

// Unterprogramm „quadrat(x)“
function quadrat(x: Int64): Int64;
begin
    Result := 0;
    Exit(x * x);
end;

// Unterprogramm „zeige(name, n)“
procedure zeige(name: AnsiString; n: Int64);
begin
    WriteLn(name, ': ', IntToStr(n));
    if n > 3 then
    begin
        Exit;
    end;
    WriteLn('klein');
end;

var
    q: Int64 = 0;

begin
    SetUp;
    WriteLn(IntToStr(quadrat(7)));
    zeige('Wert', 5);
    q := quadrat(quadrat(2));
    WriteLn(IntToStr(q));
end.
