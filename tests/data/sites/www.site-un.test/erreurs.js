var rien = null;
rien.propriete = 1;
