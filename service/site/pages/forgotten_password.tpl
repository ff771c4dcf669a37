{{%AUTOESCAPE context="HTML"}}
<p>Skriv din e-postadress, så skickar vi en länk där du väljer ett nytt lösenord.</p>
<form method="post" action="{{FORGOTTEN_PASSWORD_PATH}}">
<input type="hidden" name="formtoken" value="{{FORM_TOKEN}}">
<label>E-postadress<br><input type="email" name="mail" id="mail" value="{{EMAIL}}" maxlength="64"></label>
<button type="submit" id="skicka">Skicka länk</button>
</form>
