object MainWin: TMainWin
  Caption = 'Obliczanie cyfry kontrolnej dla kodów EAN'
end
